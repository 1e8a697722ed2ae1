-- 3 ESTOQUES: stock of warehouses 4 and 8 at average cost, per warehouse.
select 1,
       'ATIVO',
       103,
       'ESTOQUES',
       'E',
       x.codigo_almoxarifado,
       x.nome,
       '',
       '',
       round(sum(x.saldo_estoque), 2) saldo,
       round(sum(x.saldo_estoque), 2) saldo_computado
  from (select al.codigo_almoxarifado,
               al.nome,
               round(nvl( tavro_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado, to_date(:data_base))
                        * tavro_mat.custo_medio(m.codigo_material, to_date(:data_base), al.codigo_empresa), 0), 6) saldo_estoque
          from tavro_mat.material m,
               tavro_ven.produto pr,
               tavro_mat.grupo g,
               tavro_mat.familia f,
               tavro_mat.almoxarifado al,
               tavro_mat.estoque es
         where al.codigo_almoxarifado in (4,8)
           and al.codigo_empresa = decode(nvl(:codigo_empresa, 0), 0, al.codigo_empresa, :codigo_empresa)
           and es.codigo_almoxarifado = al.codigo_almoxarifado
           and m.codigo_material = es.codigo_material
           and m.aplicacao_direta <> 1
           and pr.codigo_material = m.codigo_material
           and g.codigo_grupo = m.codigo_grupo
           and g.codigo_familia = f.codigo_familia
           and f.codigo_familia = m.codigo_familia
       ) x
 group by x.codigo_almoxarifado, x.nome
